uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;

float FogAmount(vec3 worldPosition)
{
    return smoothstep(uFogRange.x, uFogRange.y, distance(worldPosition, uCameraPosition));
}

vec3 Shade(vec3 albedo, vec3 normal, vec3 worldPosition)
{
    vec3 n = normalize(normal);
    float sun = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = albedo * (ambient + uLightColor * sun);
    return mix(lit, uFogColor, FogAmount(worldPosition));
}
