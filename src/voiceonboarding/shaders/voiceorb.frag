#version 440
// The voice orb: a violet sphere whose bands turn with the rotation phase, ripple with
// time and brighten with energy; hover lifts the glow around its rim.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float time;
    float energy;
    float spin;
    float hover;
    vec4 tint;
};

void main()
{
    vec2 p = qt_TexCoord0 * 2.0 - 1.0;
    float r = length(p);
    float angle = atan(p.y, p.x) + spin;
    float ripple = sin(angle * 3.0 + time * (0.8 + 2.0 * energy)) * 0.5 + 0.5;
    float bands = sin(r * 9.0 - time * 1.5 + ripple * 2.0) * 0.5 + 0.5;
    float radius = 0.72 + 0.06 * energy * ripple;
    float body = smoothstep(radius, radius - 0.03, r);
    float glow = smoothstep(1.0, radius, r) * (0.25 + hover);
    vec3 deep = tint.rgb * 0.45;
    vec3 bright = mix(tint.rgb, vec3(0.93, 0.91, 1.0), 0.55);
    float light = clamp(0.35 + 0.45 * bands * (0.4 + energy) + 0.3 * (1.0 - r), 0.0, 1.0);
    vec3 colour = mix(deep, bright, light) * body + tint.rgb * glow * (1.0 - body);
    float alpha = max(body, glow * 0.8);
    fragColor = vec4(colour * alpha, alpha) * qt_Opacity;
}
