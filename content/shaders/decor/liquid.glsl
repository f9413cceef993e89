uniform float _WobbleX;
uniform float _WobbleZ;
uniform float _Level;

// What lies above the tilted surface is empty glass.
void Surface(inout Point p) {
    float above = p.local.y - _Level - p.local.x * _WobbleX - p.local.z * _WobbleZ;
    p.color.rgb = mix(p.color.rgb, vec3(0.84, 0.95, 1.0), smoothstep(0.0, 0.02, above));
}
