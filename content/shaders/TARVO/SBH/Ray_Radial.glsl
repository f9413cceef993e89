uniform float _Enable;
uniform float _GradientPower;

// On a plane one unit across: rays that turn slowly, and reach further out as the power drops.
void Surface(inout Point p) {
    float rays = 0.5 + 0.5 * sin(atan(p.local.z, p.local.x) * 12.0 + uTime * 1.5);
    float outwards = clamp(length(p.local.xz) * 2.0, 0.0, 1.0);
    p.color.a *= _Enable * rays * clamp(pow(1.0 - outwards, _GradientPower * 0.2) * 3.0, 0.0, 1.0) * step(0.5, outwards);
}
