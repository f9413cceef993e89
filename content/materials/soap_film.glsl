// Clear in the middle, and coloured towards the rim, with a glint.
void Surface(inout Point p) {
    float rim = 1.0 - max(dot(p.normal, p.toEye), 0.0);
    float glint = smoothstep(0.965, 0.98, dot(p.normal, normalize(p.toEye + vec3(-0.6, 0.3, 0.5))));
    vec3 film = mix(vec3(0.15, 0.65, 1.0), vec3(0.9, 0.4, 1.0), 0.5 + 0.5 * sin(p.normal.x * 3.0 + p.normal.z * 2.0 + uTime * 1.5));
    p.color = vec4(mix(film, vec3(1.0), glint), clamp(0.16 + 1.3 * rim * rim + glint, 0.0, 0.9));
    p.emission += 0.2 * film + 0.5 * glint;
}
