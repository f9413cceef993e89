uniform float _GlobalIntensity;

void Surface(inout Point p) {
#ifdef _ISOFF_ON
    p.color.rgb *= 0.2;
#else
    p.color.rgb *= 0.4 + 0.6 * _GlobalIntensity;
    p.emission += p.color.rgb * 0.4 * _GlobalIntensity;
#ifdef _USEHOTSPOT_ON
    p.emission += 0.6 * pow(max(dot(p.normal, p.toEye), 0.0), 6.0);
#endif
#endif
}
