# cmake -DROOT=<folder> -DLIST=<file> -DOUT=<header> -P CodeDigest.cmake
# Writes to the header VALUVIO_CODE_DIGEST, the digest of the files that the list names, one a line, by their paths from
# the root and their content, so that it is the same in every checkout and build of the same code. The header is left
# untouched when the digest has not changed, so that nothing is rebuilt because of it.

file(STRINGS ${LIST} files)
set(whole "")
foreach(file IN LISTS files)
    file(SHA256 ${file} digest)
    file(RELATIVE_PATH name ${ROOT} ${file})
    string(APPEND whole "${name} ${digest}\n")
endforeach()
string(SHA256 digest "${whole}")
file(WRITE ${OUT}.part "#pragma once\n\n#define VALUVIO_CODE_DIGEST \"${digest}\"\n")
file(COPY_FILE ${OUT}.part ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.part)
