uniform vec4 _OverrideColor;

void Surface(inout Point p) {
#ifdef _USEOVERRIDECOLOR_ON
    p.color.rgb = _OverrideColor.rgb;
#endif
#ifdef _USEANIMATION_ON
    p.emission += p.color.rgb * (0.45 + 0.15 * sin(uTime * 9.0 + p.world.x) * sin(uTime * 5.3 + p.world.z));
#endif
}
