in vec2 vCorner;
in vec3 vWorld;
uniform vec3 uShadowColor;
uniform float uShadowOpacity;
out vec4 fragColor;
void main()
{
    float radius = length(vCorner);
    float alpha = uShadowOpacity * (1.0 - smoothstep(0.35, 1.0, radius)) * (1.0 - FogAmount(vWorld));
    fragColor = vec4(uShadowColor, alpha);
}
