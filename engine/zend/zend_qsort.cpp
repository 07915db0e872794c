/*
** zend_qsort.cpp: a stable merge sort over elements of any size. The
** scratch run is request memory, so a compare function that bails out
** leaves nothing behind past the request.
*/
#include "zend_qsort.h"

static void zend_merge_sort(char *base, char *scratch, size_t nmemb, size_t siz,
                            compare_func_t compare, void ***tsrm_ls)
{
    size_t half = nmemb / 2;
    char *left, *left_end, *right, *end, *out;

    if (nmemb < 2)
        return;
    zend_merge_sort(base, scratch, half, siz, compare, tsrm_ls);
    zend_merge_sort(base + half * siz, scratch, nmemb - half, siz, compare, tsrm_ls);
    if (compare(base + (half - 1) * siz, base + half * siz, tsrm_ls) <= 0)
        return;

    /* The left run moves out of the way; the merged output never catches up
    ** with the right run's read position. */
    memcpy(scratch, base, half * siz);
    left = scratch;
    left_end = scratch + half * siz;
    right = base + half * siz;
    end = base + nmemb * siz;
    out = base;
    while (left < left_end && right < end) {
        if (compare(left, right, tsrm_ls) <= 0) {
            memcpy(out, left, siz);
            left += siz;
        } else {
            memcpy(out, right, siz);
            right += siz;
        }
        out += siz;
    }
    memcpy(out, left, left_end - left);
}

ZEND_API void zend_qsort(void *base, size_t nmemb, size_t siz, compare_func_t compare,
                         void ***tsrm_ls)
{
    char *scratch;

    if (nmemb < 2)
        return;
    scratch = (char *) safe_emalloc(nmemb / 2, siz, 0);
    zend_merge_sort((char *) base, scratch, nmemb, siz, compare, tsrm_ls);
    efree(scratch);
}
