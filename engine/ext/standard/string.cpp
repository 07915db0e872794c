/*
** string.cpp: the basic string functions: length and substrings,
** repetition and padding, reversal and chunking, single characters,
** counting, line breaks and word wrapping, word counting, spans.
*/
#include <ctype.h>
#include "ext/standard/php_string.h"
#include "ext/standard/php_rand.h"

// Treats strings as counted bytes: the script functions parse their arguments into pointers and
// lengths, reject or clamp the numbers, then return a count, copy a slice or build a new buffer
// that return_value takes over. strspn and strcspn share one scanner that differs only by a flag.
// str_shuffle draws its positions from the generator in rand.cpp, so a seed set with srand() also
// fixes its result. php_string_form serves C++ callers instead: it yields a zval to read as a
// string, which is either value itself or the converted copy.
zval *php_string_form(zval *value, zval *copy)
{
    int use_copy;

    zend_make_printable_zval(value, copy, &use_copy);
    if (use_copy) {
        return copy;
    }
    // No conversion was needed, so copy was never filled. Setting it to null lets the caller
    // destroy copy in both cases without asking which zval came back.
    INIT_ZVAL(*copy);
    return value;
}

/* strlen(string $string) */
PHP_FUNCTION(strlen)
{
    char *s;
    int s_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &s, &s_len) == FAILURE) {
        return;
    }
    // The length comes with the argument and counts bytes, so NUL bytes inside the string are
    // included and a two-byte UTF-8 character counts as 2.
    RETURN_LONG(s_len);
}

/* substr(string $string, int $start [, int $length]): false when the start
** lies past the end or the length leaves nothing before it */
PHP_FUNCTION(substr)
{
    char *str;
    int str_len;
    long f, l = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sl|l", &str, &str_len, &f, &l) ==
        FAILURE) {
        return;
    }
    // The argument count decides, not the value of l, because an explicit length of 0 must stay
    // distinct from a length left out, which means up to the end.
    if (ZEND_NUM_ARGS() > 2) {
        if (l < 0 && -l > str_len) {
            RETURN_FALSE;
        } else if (l > str_len) {
            l = str_len;
        }
    } else {
        l = str_len;
    }
    // A start equal to the length passes here but is refused further down, once negative starts
    // have been resolved. A negative start reaching back beyond the first byte becomes 0.
    if (f > str_len) {
        RETURN_FALSE;
    } else if (f < 0 && -f > str_len) {
        f = 0;
    }
    // A negative length names an end counted from the back. For "abc" with start 2 and length -2
    // the sum is -2 + 3 - 2 = -1: the end lies before the start, so the result is false. A start
    // that is still negative makes the sum larger, so that case is left to the clamp below.
    if (l < 0 && (l + str_len - f) < 0) {
        RETURN_FALSE;
    }
    if (f < 0) {
        f = str_len + f;
        if (f < 0) {
            f = 0;
        }
    }
    // From here f is a real offset. For "abcdef" with -3 and -1, f became 3 and l becomes (6 - 3)
    // - 1 = 2, giving "de". With -1 and -3, f is 5 and l would be -2, so it is clamped to 0 and
    // the result is an empty string, not false.
    if (l < 0) {
        l = (str_len - f) + l;
        if (l < 0) {
            l = 0;
        }
    }
    if (f >= str_len) {
        RETURN_FALSE;
    }
    // Trims a length that runs past the end, so the copy stays inside the string.
    if (f + l > str_len) {
        l = str_len - f;
    }
    RETURN_STRINGL(str + f, l, 1);
}

/* str_repeat(string $input, int $multiplier) */
PHP_FUNCTION(str_repeat)
{
    char *input;
    int input_len;
    long mult;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sl", &input, &input_len, &mult) ==
        FAILURE) {
        return;
    }
    // A plain return leaves the result null after the warning, whereas a multiplier of 0 is valid
    // and gives an empty string.
    if (mult < 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "Second argument has to be greater than or equal to 0");
        return;
    }
    if (input_len == 0 || mult == 0) {
        RETURN_EMPTY_STRING();
    }
    size_t result_len = (size_t) input_len * mult;
    // safe_emalloc computes input_len * mult + 1 with an overflow check and ends the request when
    // it does not fit, so the copy loop cannot start on a buffer that is too small. The extra byte
    // holds the terminator.
    char *result = (char *) safe_emalloc(input_len, mult, 1);
    for (long i = 0; i < mult; i++) {
        memcpy(result + i * input_len, input, input_len);
    }
    result[result_len] = '\0';
    // The last argument 0 hands the buffer to return_value without copying it, so it must not be
    // freed here.
    RETURN_STRINGL(result, (int) result_len, 0);
}

/* str_pad(string $input, int $pad_length [, string $pad_string = " " [, int $pad_type]]) */
PHP_FUNCTION(str_pad)
{
    char *input, *pad_str = (char *) " ";
    int input_len, pad_str_len = 1;
    long pad_length, pad_type = STR_PAD_RIGHT;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sl|sl", &input, &input_len,
                              &pad_length, &pad_str, &pad_str_len, &pad_type) == FAILURE) {
        return;
    }
    // Nothing to add, so the input comes back unchanged. This test precedes the checks of the
    // padding, so an empty pad string or a bad type gives no warning when no padding is needed.
    if (pad_length <= 0 || pad_length - input_len <= 0) {
        RETURN_STRINGL(input, input_len, 1);
    }
    if (pad_str_len == 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Padding string cannot be empty");
        return;
    }
    if (pad_type < STR_PAD_LEFT || pad_type > STR_PAD_BOTH) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "Padding type has to be STR_PAD_LEFT, STR_PAD_RIGHT, or STR_PAD_BOTH");
        return;
    }
    long num_pad_chars = pad_length - input_len;
    long left_pad = 0, right_pad = 0;
    switch (pad_type) {
    case STR_PAD_RIGHT:
        right_pad = num_pad_chars;
        break;
    case STR_PAD_LEFT:
        left_pad = num_pad_chars;
        break;
    // The range check above leaves only STR_PAD_BOTH for this case. An odd count puts the extra
    // character on the right: "abc" padded to 8 needs 5, split into 2 on the left and 3 on the
    // right.
    default:
        left_pad = num_pad_chars / 2;
        right_pad = num_pad_chars - left_pad;
        break;
    }
    char *result = (char *) safe_emalloc(1, pad_length, 1);
    int len = 0;
    for (long i = 0; i < left_pad; i++) {
        // The modulo repeats the pad string and cuts it off where the room ends. Both sides start
        // again at its first byte, so "abc" padded to 8 on both sides with "xy" gives "xyabcxyx".
        result[len++] = pad_str[i % pad_str_len];
    }
    memcpy(result + len, input, input_len);
    len += input_len;
    for (long i = 0; i < right_pad; i++) {
        result[len++] = pad_str[i % pad_str_len];
    }
    result[len] = '\0';
    RETURN_STRINGL(result, len, 0);
}

/* strrev(string $string) */
PHP_FUNCTION(strrev)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        return;
    }
    // Bytes are mirrored one by one into a new buffer, since the argument string may be shared
    // with other variables. Multi-byte characters are not kept together.
    char *result = (char *) emalloc(str_len + 1);
    for (int i = 0; i < str_len; i++) {
        result[i] = str[str_len - 1 - i];
    }
    result[str_len] = '\0';
    RETURN_STRINGL(result, str_len, 0);
}

/* chunk_split(string $body [, int $chunklen = 76 [, string $end = "\r\n"]]) */
PHP_FUNCTION(chunk_split)
{
    char *str, *end = (char *) "\r\n";
    int str_len, end_len = 2;
    long chunklen = 76;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|ls", &str, &str_len, &chunklen, &end,
                              &end_len) == FAILURE) {
        return;
    }
    // Has to be refused before the loop: with a chunk length of 0, pos would never advance.
    if (chunklen <= 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Chunk length should be greater than zero");
        RETURN_FALSE;
    }
    /* an empty body still gets its ending */
    smart_str out = {};
    int pos = 0;
    do {
        // The last chunk takes whatever is left, and it is followed by the ending too: "abcde" in
        // chunks of 2 with "-" gives "ab-cd-e-".
        long n = str_len - pos < chunklen ? str_len - pos : chunklen;
        smart_str_appendl(&out, str + pos, n);
        smart_str_appendl(&out, end, end_len);
        pos += n;
    } while (pos < str_len);
    RETURN_SMART_STR(out);
}

/* chr(int $ascii) */
PHP_FUNCTION(chr)
{
    long c;
    char s[2];

    if (ZEND_NUM_ARGS() != 1) {
        WRONG_PARAM_COUNT;
    }
    // Parsed quietly, so an argument that cannot become an integer raises no warning and counts as
    // 0.
    if (zend_parse_parameters_ex(ZEND_PARSE_PARAMS_QUIET, 1, tsrm_ls, "l", &c) == FAILURE) {
        c = 0;
    }
    // Only the low eight bits are kept: 321 is 256 + 65 and gives "A", and -1 gives byte 255. The
    // length 1 passed below makes chr(0) a string of one NUL byte.
    s[0] = (char) c;
    s[1] = '\0';
    RETURN_STRINGL(s, 1, 1);
}

/* ord(string $string): the first byte, 0 for an empty string */
PHP_FUNCTION(ord)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        return;
    }
    // An empty string still has its terminating NUL, which is where the 0 comes from. The cast
    // keeps bytes above 127 positive, so the result is in 0..255.
    RETURN_LONG((unsigned char) str[0]);
}

/* substr_count(string $haystack, string $needle [, int $offset [, int $length]]) */
PHP_FUNCTION(substr_count)
{
    char *haystack, *needle;
    int haystack_len, needle_len;
    long offset = 0, length = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss|ll", &haystack, &haystack_len,
                              &needle, &needle_len, &offset, &length) == FAILURE) {
        return;
    }
    // An empty needle would match without moving p forward, so the counting loop below depends on
    // this check.
    if (needle_len == 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Empty substring");
        RETURN_FALSE;
    }
    const char *p = haystack;
    const char *endp = haystack + haystack_len;
    if (ZEND_NUM_ARGS() >= 3) {
        if (offset < 0) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "Offset should be greater than or equal to 0");
            RETURN_FALSE;
        }
        // An offset equal to the length is allowed and leaves an empty range to search.
        if (offset > haystack_len) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Offset value %ld exceeds string length",
                             offset);
            RETURN_FALSE;
        }
        p += offset;
        if (ZEND_NUM_ARGS() == 4) {
            if (length <= 0) {
                php_error_docref(NULL, tsrm_ls, E_WARNING, "Length should be greater than 0");
                RETURN_FALSE;
            }
            // offset is already known to lie in 0..haystack_len, so the subtraction cannot go
            // negative and endp stays within the haystack.
            if (length > haystack_len - offset) {
                php_error_docref(NULL, tsrm_ls, E_WARNING,
                                 "Length value %ld exceeds string length", length);
                RETURN_FALSE;
            }
            endp = p + length;
        }
    }
    long count = 0;
    while ((p = php_memnstr(p, needle, needle_len, endp))) {
        // Stepping over the whole match means overlapping occurrences are not counted: "aa" is
        // found once in "aaa". A match must also end by endp, so one cut off by the length does
        // not count.
        p += needle_len;
        count++;
    }
    RETURN_LONG(count);
}

/* nl2br(string $string [, bool $is_xhtml = true]): a break before every
** \r\n, \n\r, \n and \r */
PHP_FUNCTION(nl2br)
{
    char *str;
    int str_len;
    zend_bool is_xhtml = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|b", &str, &str_len, &is_xhtml) ==
        FAILURE) {
        return;
    }
    const char *br = is_xhtml ? "<br />" : "<br>";
    smart_str out = {};
    for (int i = 0; i < str_len; i++) {
        if (str[i] == '\r' || str[i] == '\n') {
            smart_str_appends(&out, br);
            smart_str_appendc(&out, str[i]);
            // Two different line-end bytes in a row are one line break, so the second is copied
            // without another tag: "\r\n" gets one. Two equal bytes, as in "\n\n", are two breaks
            // and get two.
            if (i + 1 < str_len && (str[i + 1] == '\r' || str[i + 1] == '\n') &&
                str[i + 1] != str[i]) {
                smart_str_appendc(&out, str[++i]);
            }
        } else {
            smart_str_appendc(&out, str[i]);
        }
    }
    RETURN_SMART_STR(out);
}

/* wordwrap(string $str [, int $width = 75 [, string $break = "\n" [, bool $cut = false]]]) */
PHP_FUNCTION(wordwrap)
{
    const char *text, *breakchar = "\n";
    int textlen, breakcharlen = 1;
    long linelength = 75;
    zend_bool docut = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|lsb", &text, &textlen, &linelength,
                              &breakchar, &breakcharlen, &docut) == FAILURE) {
        return;
    }
    if (textlen == 0) {
        RETURN_EMPTY_STRING();
    }
    if (breakcharlen == 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Break string cannot be empty");
        RETURN_FALSE;
    }
    // A width of 0 leaves no room for even one byte in a cut piece. Without cutting it is
    // accepted, and lines then break at the spaces.
    if (linelength == 0 && docut) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Can't force cut when width is zero");
        RETURN_FALSE;
    }

    /* laststart: where the current line begins; lastspace: the last space
    ** seen on it, where a break may replace it */
    long current, laststart = 0, lastspace = 0;
    smart_str out = {};
    // Text is copied out only when a line ends; until then it is just the range from laststart to
    // current. When laststart >= lastspace, the line has no space at which it could be broken.
    for (current = 0; current < textlen; current++) {
        if (text[current] == breakchar[0] && current + breakcharlen < textlen &&
            !strncmp(text + current, breakchar, breakcharlen)) {
            /* an existing break ends the line */
            smart_str_appendl(&out, text + laststart, current - laststart + breakcharlen);
            // Moves to the last byte of the break, and the loop's own increment then steps past
            // it. The next line starts at the byte after the break.
            current += breakcharlen - 1;
            laststart = lastspace = current + 1;
        } else if (text[current] == ' ') {
            // The line is already full at this space, so the break takes the space's place. "aaaaa
            // bb" at width 5 reaches the space with 5 - 0 >= 5 and gives "aaaaa", a break, then
            // "bb".
            if (current - laststart >= linelength) {
                smart_str_appendl(&out, text + laststart, current - laststart);
                smart_str_appendl(&out, breakchar, breakcharlen);
                laststart = current + 1;
            }
            lastspace = current;
        } else if (current - laststart >= linelength && docut && laststart >= lastspace) {
            /* a word longer than the line, cut */
            smart_str_appendl(&out, text + laststart, current - laststart);
            smart_str_appendl(&out, breakchar, breakcharlen);
            // The byte at current is not consumed but opens the next line, since no space was
            // replaced. "abcdefgh" cut at 3 becomes "abc", "def", "gh". Without docut an overlong
            // word stays whole and the break waits for the next space.
            laststart = lastspace = current;
        } else if (current - laststart >= linelength && laststart < lastspace) {
            /* the word runs over: break at the last space */
            smart_str_appendl(&out, text + laststart, lastspace - laststart);
            smart_str_appendl(&out, breakchar, breakcharlen);
            // The break replaced the space, so the new line starts one byte after it. "aaa bbb
            // ccc" at width 5 gets here at current 5, emits "aaa" and continues from offset 4.
            laststart = lastspace = lastspace + 1;
        }
    }
    // The last line has had no break yet, so it is copied here. Nothing is left when the text
    // ended in a space that was itself replaced.
    if (laststart != current) {
        smart_str_appendl(&out, text + laststart, current - laststart);
    }
    RETURN_SMART_STR(out);
}

/* str_word_count(string $string [, int $format = 0 [, string $charlist]]):
** words are letters, "'" and "-" (and the listed characters); a word does
** not begin with "'" or "-", nor end with "-" unless it is listed */
PHP_FUNCTION(str_word_count)
{
    char *str, *char_list = NULL;
    int str_len, char_list_len = 0;
    long type = 0;
    char ch[256];

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|ls", &str, &str_len, &type,
                              &char_list, &char_list_len) == FAILURE) {
        return;
    }
    if (type < 0 || type > 2) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid format value %ld", type);
        RETURN_FALSE;
    }
    // Formats 1 and 2 return an array, created before the empty-string exit so that an empty
    // string gives an empty array and not null.
    if (type != 0) {
        array_init(return_value);
    }
    // Must come before the look at e[-1] below, which needs at least one byte.
    if (!str_len) {
        if (type == 0) {
            RETURN_LONG(0);
        }
        return;
    }
    if (char_list) {
        php_charmask((const unsigned char *) char_list, char_list_len, ch, tsrm_ls);
    } else {
        // The table is consulted for each byte even when no list was given, so it has to be
        // cleared.
        memset(ch, 0, sizeof(ch));
    }
    const char *p = str, *e = str + str_len;
    if (*p == '\'' && !ch[(unsigned char) '\'']) {
        p++;
    }
    if (e[-1] == '-' && !ch[(unsigned char) '-']) {
        e--;
    }
    long word_count = 0;
    while (p < e) {
        const char *s = p;
        while (p < e && (isalpha((unsigned char) *p) || ch[(unsigned char) *p] || *p == '\'' ||
                         *p == '-')) {
            p++;
        }
        if (p > s) {
            if (type == 1) {
                add_next_index_stringl(return_value, s, p - s, 1);
            } else if (type == 2) {
                // Format 2 uses the word's byte offset in the string as its key: "Hi you" gives 0
                // => "Hi" and 3 => "you".
                add_index_stringl(return_value, s - str, s, p - s, 1);
            }
            word_count++;
        }
        // Steps over the byte that ended the run. At the end of the string p goes one past e,
        // which is why the loop tests p < e and not p != e.
        p++;
    }
    if (type == 0) {
        RETURN_LONG(word_count);
    }
}

/* The shared work of strspn and strcspn: the length of the run at the
** start of str[start..start+len) whose bytes are (or are not) in mask. */
static void php_spn_common(INTERNAL_FUNCTION_PARAMETERS, int complement)
{
    char *s11, *s22;
    int len1, len2;
    long start = 0, len = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss|ll", &s11, &len1, &s22, &len2,
                              &start, &len) == FAILURE) {
        return;
    }
    // An omitted length starts as the whole string and is trimmed below to what remains after
    // start.
    if (ZEND_NUM_ARGS() < 4) {
        len = len1;
    }
    // A negative start counts from the end and stops at 0. A start equal to the length is not
    // refused: it leaves an empty range and the answer is 0, while anything beyond gives false.
    if (start < 0) {
        start += len1;
        if (start < 0) {
            start = 0;
        }
    } else if (start > len1) {
        RETURN_FALSE;
    }
    // A negative length leaves that many bytes off the end: for "hello" with start 1 and length -2
    // it becomes -2 + 4 = 2. This needs start to be resolved already.
    if (len < 0) {
        len += len1 - start;
        if (len < 0) {
            len = 0;
        }
    }
    if (len > len1 - start) {
        len = len1 - start;
    }
    if (len == 0) {
        RETURN_LONG(0);
    }
    long n = 0;
    while (n < len) {
        // The test yields exactly 0 or 1, so it can be compared with complement: 0 stops at the
        // first byte outside the mask, 1 at the first byte inside it. strcspn("hello", "l") stops
        // at 2. memchr works by length, so NUL bytes are ordinary members of either string.
        int in_mask = memchr(s22, s11[start + n], len2) != NULL;
        if (in_mask == complement) {
            break;
        }
        n++;
    }
    RETURN_LONG(n);
}

/* strspn(string $subject, string $mask [, int $start [, int $length]]) */
PHP_FUNCTION(strspn)
{
    php_spn_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* strcspn(string $subject, string $mask [, int $start [, int $length]]) */
PHP_FUNCTION(strcspn)
{
    php_spn_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* str_shuffle(string $str) */
PHP_FUNCTION(str_shuffle)
{
    char *arg;
    int arglen;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &arg, &arglen) == FAILURE) {
        return;
    }
    // The shuffle swaps bytes in place, so it works on a copy owned by return_value and leaves the
    // argument alone.
    RETVAL_STRINGL(arg, arglen, 1);
    char *str = Z_STRVAL_P(return_value);
    for (long n_left = arglen - 1; n_left > 0; n_left--) {
        // Picks from 0..n_left with both ends included, so a byte may stay where it is. Each round
        // fixes the byte at n_left and the next draws only from those before it. Strings of 0 or 1
        // bytes never enter the loop.
        long rnd_idx = php_rand_range(0, n_left, tsrm_ls);
        if (rnd_idx != n_left) {
            char temp = str[n_left];
            str[n_left] = str[rnd_idx];
            str[rnd_idx] = temp;
        }
    }
}

/* quotemeta(string $str): a backslash before each of . \ + * ? [ ^ ] $ ( ) */
PHP_FUNCTION(quotemeta)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        return;
    }
    if (str_len == 0) {
        RETURN_FALSE;
    }
    smart_str out = {};
    for (int i = 0; i < str_len; i++) {
        // The test for a non-zero byte is needed because strchr also finds the terminator of its
        // list, which would put a backslash before NUL bytes.
        if (str[i] && strchr(".\\+*?[^]$()", str[i])) {
            smart_str_appendc(&out, '\\');
        }
        smart_str_appendc(&out, str[i]);
    }
    RETURN_SMART_STR(out);
}
