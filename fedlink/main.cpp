// Fedlink: the program that exchanges the open series with the world federation's data feed.
// Keelmark starts it with the name of its socket and "--token" with the token of this start.

int main()
{
    return 0;
}
