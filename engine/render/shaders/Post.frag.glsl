in vec2 vScreen;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform float uVignette;
uniform float uBloom;
uniform vec3 uTint;
out vec4 fragColor;
vec3 Bright(vec2 uv)
{
    vec3 c = texture(uScene, uv).rgb;
    return max(c - vec3(0.72), vec3(0.0));
}
void main()
{
    vec2 uv = vScreen * 0.5 + 0.5;
    vec3 color = texture(uScene, uv).rgb;
    if (uBloom > 0.0)
    {
        // A cheap glow: bright parts of a ring of taps around the pixel, at two radii.
        vec3 glow = vec3(0.0);
        for (int i = 0; i < 8; ++i)
        {
            float angle = float(i) * 0.7853982;
            vec2 direction = vec2(cos(angle), sin(angle)) * uTexel;
            glow += Bright(uv + direction * 4.0) + Bright(uv + direction * 10.0) * 0.6;
        }
        color += glow * (uBloom / 12.8);
    }
    color *= uExposure;
    color = (color - 0.5) * uContrast + 0.5;
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(luma), color, uSaturation);
    float corner = length(vScreen * vec2(0.85, 1.0)) / 1.3;
    color *= 1.0 - uVignette * smoothstep(0.35, 1.0, corner);
    // Half a step of 8-bit noise hides the bands of the sky's long gradients.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    fragColor = vec4(clamp(color * uTint + noise / 255.0, 0.0, 1.0), 1.0);
}
