/* The yardstick of startup_bench: a C program that does nothing. */
int main(void) {
    return 0;
}
