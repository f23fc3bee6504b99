in vec3 vWorld;
uniform vec3 uGroundColor;
uniform float uTileSize;
uniform float uVariation;
out vec4 fragColor;
// An integer hash: stable far from the origin, where sin-based hashes band.
float Hash(vec2 cell)
{
    uvec2 q = uvec2(ivec2(cell) + ivec2(1 << 20));
    uint h = (q.x * 1597334677u) ^ (q.y * 3812015801u);
    h = (h ^ (h >> 16u)) * 2246822519u;
    h ^= h >> 13u;
    return float(h & 65535u) / 65535.0;
}
void main()
{
    // Facets: each square tile, split along a diagonal, gets a brightness of its own.
    vec2 tile = vWorld.xz / uTileSize;
    vec2 cell = floor(tile);
    vec2 inside = tile - cell;
    float split = inside.x > inside.y ? 0.0 : 0.5;
    float shade = (Hash(cell * 2.0 + vec2(split * 2.0, 0.0)) * 2.0 - 1.0) * uVariation;
    vec3 albedo = uGroundColor * (1.0 + shade);
    fragColor = vec4(Shade(albedo, vec3(0.0, 1.0, 0.0), vWorld), 1.0);
}
