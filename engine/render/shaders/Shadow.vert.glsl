layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aShadow;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec3 vWorld;
void main()
{
    vCorner = aCorner;
    vWorld = aShadow.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aShadow.w;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
