uniform float _GradientCenter;

// On a plane one unit across: a ring of light.
void Surface(inout Point p) {
    p.color.a *= _GradientCenter * (1.0 - smoothstep(0.0, 0.16, abs(length(p.local.xz) - 0.32)));
}
