// Program entry. The main form and its loop arrive with the application shell.
int main() { return 0; }
