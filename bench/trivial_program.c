/* The yardstick of process_bench: a C program that does nothing. */
int main(void) {
    return 0;
}
