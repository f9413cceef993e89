// Bands of light that climb, and fade towards the top.
void Surface(inout Point p) {
    float band = smoothstep(0.3, 0.7, sin(p.world.y * 7.0 + abs(fract(p.world.x * 0.5) - 0.5) * 9.0 - uTime * 5.0));
    p.color.a *= (0.55 + 0.45 * band) * clamp(1.1 - p.world.y / 3.5, 0.0, 1.0);
}
