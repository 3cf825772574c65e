// The one surface shader of the game: walls, props, characters, sprites, particles, decals.
// The renderer prepends "#version 330 core" (desktop) or "#version 300 es" (phones).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy tiling, zw offset

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  // Vertex colours are written by designers in sRGB; light in linear space.
  vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
  gl_Position = uViewProj * world;
}
