#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    Engine::Log::Message("Lanternfall");
    return 0;
}
