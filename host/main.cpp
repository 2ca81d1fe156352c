// The desktop program: plays the host application's role for the game module.
int main() { return 0; }
