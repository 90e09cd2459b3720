# GCC 12 warns about members left out of designated initializers even when
# they have default values; designated initializers are meant to leave them out.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers -Werror)
