#pragma once

#include <cstddef>
#include <cstring>
#include <string.h>

// Bytes or code points of a value that must not outlive its use: the storage is
// zeroed whenever it is released (growth and destruction).
template<typename T>
class WipedBuffer
{
public:
    WipedBuffer() = default;
    WipedBuffer(const WipedBuffer &) = delete;
    WipedBuffer &operator=(const WipedBuffer &) = delete;
    ~WipedBuffer() { release(); }

    void push_back(T value)
    {
        if (m_size == m_capacity)
            grow();
        m_data[m_size++] = value;
    }
    void clear() { wipe(m_data, m_capacity); m_size = 0; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }
    T operator[](std::size_t i) const { return m_data[i]; }

private:
    static void wipe(T *data, std::size_t count)
    {
        if (data)
            explicit_bzero(data, count * sizeof(T));
    }
    // Copies into a larger block and wipes the old one before freeing it.
    void grow()
    {
        const std::size_t capacity = m_capacity ? m_capacity * 2 : 256;
        T *data = new T[capacity];
        if (m_size)
            std::memcpy(data, m_data, m_size * sizeof(T));
        release();
        m_data = data;
        m_capacity = capacity;
    }
    void release()
    {
        wipe(m_data, m_capacity);
        delete[] m_data;
        m_data = nullptr;
        m_capacity = 0;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

using SecretBytes = WipedBuffer<char>;
using SecretText = WipedBuffer<char32_t>;

// The two values handed over on standard input, decoded to code points.
struct SecretInput
{
    SecretText userName;
    SecretText password;
};

// Reads standard input to its end and splits it into the user name line and
// the password line (LF or CRLF; the last line may lack its line break).
// Throws Failure(ExitBadInput) for a missing second line, a third line (a value
// holding a line break cannot be typed faithfully), invalid UTF-8, a control
// character, or input beyond a sane size.
void readSecretInput(int fd, SecretInput &into);

// Splits and decodes raw input; exposed separately so the parsing has one home.
void parseSecretInput(const SecretBytes &raw, SecretInput &into);
