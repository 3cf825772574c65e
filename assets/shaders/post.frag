// Final pass: tone-maps the linear HDR scene, darkens the corners a little (the eye goes to the
// middle of the corridor) and encodes for an sRGB screen.
in vec2 vUv;
uniform sampler2D uScene;
uniform float uExposure;
uniform float uVignette;
layout(location = 0) out vec4 fragColor;

vec3 tonemap(vec3 x) {
  // Narkowicz's fit of the ACES filmic curve.
  const float a = 2.51, b = 0.03, c = 2.43, d = 0.59, e = 0.14;
  return clamp((x * (a * x + b)) / (x * (c * x + d) + e), 0.0, 1.0);
}

void main() {
  vec3 hdr = texture(uScene, vUv).rgb * uExposure;
  vec3 ldr = tonemap(hdr);
  vec2 q = vUv - 0.5;
  float v = 1.0 - uVignette * dot(q, q) * 2.2;
  ldr *= clamp(v, 0.0, 1.0);
  fragColor = vec4(pow(ldr, vec3(1.0 / 2.2)), 1.0);
}
