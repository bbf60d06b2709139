// The harmless console program a quiet look starts in place of a console
// installer: it starts, as such a program does, and ends.

int main() {
    return 0;
}
