in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main()
{
    float radius = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, radius));
    fragColor = vec4(mix(vColor.rgb, uFogColor, FogAmount(vWorld)), alpha);
}
