// The window layouts are registered by the Qt resource objects linked with this library; this unit
// only gives the library a body so that programs without windows still link.
namespace km::resources {
int LinkedIn()
{
    return 1;
}
} // namespace km::resources
