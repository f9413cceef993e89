uniform float _Weights[64];
uniform float _Columns;
uniform vec4 _UVBounds;

void Surface(inout Point p) {
    vec2 uv = clamp((p.uv - _UVBounds.xy) / (_UVBounds.zw - _UVBounds.xy), 0.0, 0.999);
    uv.y = 0.999 - uv.y;
    float column = uv.x * _Columns;
    float lit = step(uv.y, max(sqrt(_Weights[int(column)]), 0.12)) * step(0.15, fract(column)) * step(0.2, fract(uv.y * 8.0));
    p.color.rgb = mix(vec3(0.07, 0.06, 0.16), mix(vec3(0.2, 1.0, 0.6), vec3(1.0, 0.25, 0.55), uv.y), lit);
}
