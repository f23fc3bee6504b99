in vec2 vScreen;
uniform vec4 uColor;
out vec4 fragColor;
void main()
{
    fragColor = uColor;
}
