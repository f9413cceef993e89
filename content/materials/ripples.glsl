// Light streaks that drift along x.
void Surface(inout Point p) {
    float wave = sin(p.world.x * 1.7 + uTime * 2.0) * sin(p.world.z * 7.0 + sin(p.world.x * 1.1 + uTime) * 1.5);
    p.color.rgb = mix(p.color.rgb, vec3(0.8, 0.95, 1.0), 0.7 * smoothstep(0.7, 0.85, wave));
}
