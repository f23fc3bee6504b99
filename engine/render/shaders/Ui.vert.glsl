layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aBorderColor;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec2 aHalfSize;
layout(location = 6) in vec2 aShape;
layout(location = 7) in vec4 aClip;
layout(location = 8) in float aMode;
uniform vec2 uScreenSize;
out vec2 vScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vBorderColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec2 vShape;
out vec4 vClip;
flat out int vMode;
void main()
{
    vScreen = aPosition;
    vUv = aUv;
    vColor = aColor;
    vBorderColor = aBorderColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vShape = aShape;
    vClip = aClip;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
