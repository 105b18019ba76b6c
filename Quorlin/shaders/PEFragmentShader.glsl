#version 330 core

// Post effects see the finished frame untinted.
in vec2 uv;
uniform sampler2D sampler;
out vec4 fragColor;

void main() { fragColor = vec4(texture(sampler, uv).rgb, 1.0); }
