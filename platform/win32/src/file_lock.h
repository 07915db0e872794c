// Byte-range locks of C runtime descriptors, as LockFileEx takes them.
#ifndef WIN32_FILE_LOCK_H
#define WIN32_FILE_LOCK_H

// Forgets the locks held through fd, which is about to be closed (closing
// it releases them in the kernel).
void file_lock_forget(int fd);

#endif
