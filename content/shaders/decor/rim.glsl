uniform vec4 _RimColor;
uniform float _Fresnel_max;
uniform float _FresnelPower;

void Surface(inout Point p) {
    p.emission += _RimColor.rgb * _Fresnel_max * pow(1.0 - clamp(dot(p.normal, p.toEye), 0.0, 0.999), _FresnelPower);
}
