// The application the packaging fixtures install: a program that starts and
// ends, so that its shortcut, its App Paths name and its file type have a
// real target.

int main() {
    return 0;
}
