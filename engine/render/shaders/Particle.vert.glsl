layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aParticle;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main()
{
    vCorner = aCorner;
    vColor = aColor;
    vWorld = aParticle.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aParticle.w * 0.5);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
