in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform float uRim;
out vec4 fragColor;
void main()
{
    vec3 color = Shade(vColor.rgb, vNormal, vWorld);
    // A touch of sky light on the edges facing away from the camera lifts figures off the road.
    float facing = max(dot(normalize(vNormal), normalize(uCameraPosition - vWorld)), 0.0);
    color += uAmbientSky * uRim * pow(1.0 - facing, 3.0) * (1.0 - FogAmount(vWorld));
    fragColor = vec4(color, vColor.a);
}
