/*
** zend_property_name.cpp: the mangled names under which private and
** protected properties are kept: "\0Class\0prop" for private ones,
** "\0*\0prop" for protected ones; public names stay plain.
*/
#include "zend_API.h"

// The caller owns the new name and must free it by the same `internal` flag, which selects
// persistent memory. For "Foo" and "bar" the length is 1 + 3 + 1 + 3 = 8, without the terminator.
ZEND_API int zend_mangle_property_name(char **dest, int *dest_length, const char *src1,
                                       int src1_length, const char *src2, int src2_length,
                                       int internal)
{
    int prop_name_length = 1 + src1_length + 1 + src2_length;
    char *prop_name = (char *) pemalloc(prop_name_length + 1, internal);

    prop_name[0] = '\0';
    // Copying one byte extra takes the source's NUL along as separator, so src1 must be terminated
    // at src1_length; src2's NUL ends the whole name.
    memcpy(prop_name + 1, src1, src1_length + 1);
    memcpy(prop_name + 1 + src1_length + 1, src2, src2_length + 1);
    *dest = prop_name;
    *dest_length = prop_name_length;
    return SUCCESS;
}

// Copies nothing: both outputs point into mangled_property and live only as long as it does.
ZEND_API int zend_unmangle_property_name(const char *mangled_property, int len,
                                         const char **class_name, const char **prop_name)
{
    int class_name_len;

    *class_name = NULL;
    if (mangled_property[0] != 0) {
        *prop_name = mangled_property;
        return SUCCESS;
    }
    if (len < 3 || mangled_property[1] == 0) {
        zend_error(E_NOTICE, "Illegal member variable name");
        *prop_name = mangled_property;
        return FAILURE;
    }
    // For "\0Foo\0bar" with len 8, the scan finds 3 and class_name_len is 4, the separator's
    // index.
    class_name_len = strnlen(mangled_property + 1, --len - 1) + 1;
    if (class_name_len >= len || mangled_property[class_name_len] != 0) {
        zend_error(E_NOTICE, "Corrupt member variable name");
        *prop_name = mangled_property;
        return FAILURE;
    }
    *class_name = mangled_property + 1;
    *prop_name = *class_name + class_name_len;
    return SUCCESS;
}
