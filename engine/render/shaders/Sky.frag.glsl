in vec2 vScreen;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main()
{
    vec3 direction = normalize(uForward + vScreen.x * uRight + vScreen.y * uUp);
    float height = clamp(direction.y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(height, 0.55));
    float sun = pow(max(dot(direction, -uLightDirection), 0.0), 48.0);
    sky += uLightColor * sun * 0.35;
    // Below the horizon the view meets the fog.
    sky = mix(uFogColor, sky, smoothstep(-0.02, 0.04, direction.y));
    fragColor = vec4(sky, 1.0);
}
