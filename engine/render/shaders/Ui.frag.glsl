// Every interface quad: the mode picks plain colour (0), atlas sprite (1), font glyph (2) or a
// rounded rectangle (3); the clip rectangle comes with the vertex so masks never split a batch.
in vec2 vScreen;
in vec2 vUv;
in vec4 vColor;
in vec4 vBorderColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec2 vShape;
in vec4 vClip;
flat in int vMode;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
out vec4 fragColor;
void main()
{
    if (vScreen.x < vClip.x || vScreen.y < vClip.y || vScreen.x >= vClip.z || vScreen.y >= vClip.w)
    {
        discard;
    }
    vec4 color = vColor;
    if (vMode == 1)
    {
        color *= texture(uAtlas, vUv);
    }
    else if (vMode == 2)
    {
        color.a *= texture(uFont, vUv).r;
    }
    else if (vMode == 3)
    {
        // Signed distance to the rounded rectangle, in pixels: coverage fades over one pixel.
        float radius = vShape.x;
        vec2 q = abs(vLocal) - vHalfSize + vec2(radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        if (vShape.y > 0.0)
        {
            color = mix(vBorderColor, color, clamp(0.5 - (d + vShape.y), 0.0, 1.0));
        }
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (color.a <= 0.0)
    {
        discard;
    }
    fragColor = color;
}
