#version 330 core

// The shared sprite quad: corners in -1..1 and their texture coordinates.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;

// Row-major on the program side, uploaded transposed.
uniform mat3 ModelToWorld;
uniform mat3 WorldToNDC;

out vec2 uv;

void main()
{
    vec3 ndc = WorldToNDC * ModelToWorld * vec3(position, 1.0);
    gl_Position = vec4(ndc.xy, 0.0, 1.0);
    uv = texCoord;
}
