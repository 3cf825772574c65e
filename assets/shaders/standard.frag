// Forward lighting with up to MAX_LIGHTS lights per draw, ambient, emission and fog, in linear
// HDR; the post pass tone-maps and encodes for the screen.
#define MAX_LIGHTS 8

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform sampler2D uNormalMap;
uniform int uHasNormalMap;
uniform float uNormalStrength;
uniform vec4 uColor;        // linear
uniform vec3 uEmission;     // linear
uniform int uLit;           // 1 lit, 0 unlit
uniform int uAdditive;      // 1: premultiply for ONE, ONE blending
uniform float uAlphaCutoff;
uniform float uSmoothness;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec4 uFogParams;    // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end

uniform int uLightCount;
uniform vec4 uLightPosType[MAX_LIGHTS];     // position, type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDirRange[MAX_LIGHTS];    // direction the light points, range
uniform vec4 uLightColor[MAX_LIGHTS];       // colour * intensity (linear), unused
uniform vec4 uLightSpot[MAX_LIGHTS];        // cos outer, cos inner, unused, unused

layout(location = 0) out vec4 fragColor;

vec3 lightContribution(int i, vec3 n, vec3 viewDir, vec3 albedo) {
  vec4 pt = uLightPosType[i];
  vec4 dr = uLightDirRange[i];
  vec3 toLight;
  float atten = 1.0;
  if (pt.w < 0.5) {
    toLight = -dr.xyz;
  } else {
    vec3 d = pt.xyz - vWorldPos;
    float dist = length(d);
    toLight = d / max(dist, 1e-4);
    // Smooth fade to zero at the range, with an inverse-square feel up close.
    float x = clamp(dist / dr.w, 0.0, 1.0);
    float edge = clamp(1.0 - x * x * x * x, 0.0, 1.0);
    atten = edge * edge / (1.0 + 25.0 * x * x);
    if (pt.w > 1.5) {
      float c = dot(-toLight, dr.xyz);
      atten *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, c);
    }
  }
  float ndl = max(dot(n, toLight), 0.0);
  vec3 h = normalize(toLight + viewDir);
  float shininess = mix(8.0, 96.0, uSmoothness);
  float highlight = pow(max(dot(n, h), 0.0), shininess) * uSmoothness * 0.6;
  return uLightColor[i].rgb * atten * (albedo * ndl + vec3(highlight) * ndl);
}

// Tangent frame from screen-space derivatives, so meshes need no tangents. The world is
// left-handed, so cross(dFdx, dFdy) points away from the viewer and both axes are negated.
mat3 cotangentFrame(vec3 n, vec3 p, vec2 uv) {
  vec3 dp1 = dFdx(p);
  vec3 dp2 = dFdy(p);
  vec2 duv1 = dFdx(uv);
  vec2 duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n);
  vec3 dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float invmax = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
  return mat3(-t * invmax, -b * invmax, n);
}

void main() {
  vec4 tex = texture(uTexture, vUv);
  vec4 base = tex * uColor * vColor;
  if (base.a < uAlphaCutoff) discard;
  vec3 color;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uHasNormalMap == 1) {
      vec3 bump = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
      bump.xy *= uNormalStrength;
      n = normalize(cotangentFrame(n, vWorldPos, vUv) * bump);
    }
    vec3 viewDir = normalize(uCameraPos - vWorldPos);
    // Hemisphere ambient: a little more from above than from below reads as a room.
    float sky = 0.75 + 0.25 * n.y;
    color = base.rgb * uAmbient * sky;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
      if (i >= uLightCount) break;
      color += lightContribution(i, n, viewDir, base.rgb);
    }
  } else {
    color = base.rgb;
  }
  color += uEmission;
  if (uFogParams.x > 0.5) {
    float dist = length(uCameraPos - vWorldPos);
    float f;
    if (uFogParams.x < 1.5) f = clamp((uFogParams.w - dist) / max(uFogParams.w - uFogParams.z, 1e-3), 0.0, 1.0);
    else if (uFogParams.x < 2.5) f = exp(-uFogParams.y * dist);
    else f = exp(-(uFogParams.y * dist) * (uFogParams.y * dist));
    // Additive glows fade to nothing in fog instead of towards the fog colour.
    color = uAdditive == 1 ? color * f : mix(uFogColor, color, f);
  }
  if (uAdditive == 1) fragColor = vec4(color * base.a, 1.0);
  else fragColor = vec4(color, base.a);
}
