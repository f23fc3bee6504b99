out vec2 vScreen;
void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vScreen = corner * 2.0 - 1.0;
    gl_Position = vec4(vScreen, 1.0, 1.0);
}
