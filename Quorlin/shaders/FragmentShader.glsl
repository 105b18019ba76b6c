#version 330 core

in vec2 uv;

uniform sampler2D sampler;
// The object's colour multiplies the picture; its alpha is the fade.
uniform vec4 ourColor;

out vec4 fragColor;

void main()
{
    fragColor = texture(sampler, uv) * ourColor;
}
