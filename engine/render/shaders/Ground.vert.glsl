layout(location = 0) in vec2 aCorner;
uniform vec3 uCenter;
uniform float uHalfSize;
uniform mat4 uViewProjection;
out vec3 vWorld;
void main()
{
    vWorld = uCenter + vec3(aCorner.x, 0.0, aCorner.y) * uHalfSize;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
