#pragma once

#include <cstddef>

// Raw secret bytes (a decoded one-time-code key) that are wiped when they
// go. Short keys (all real ones) sit in the protected pages of
// SecureMemory; longer ones on the heap, still wiped.
class SecretBytes
{
public:
    SecretBytes() = default;
    explicit SecretBytes(std::size_t size);
    ~SecretBytes();
    SecretBytes(SecretBytes &&other) noexcept;
    SecretBytes &operator=(SecretBytes &&other) noexcept;
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    unsigned char *data() { return m_data; }
    const unsigned char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    // Keeps the first `size` bytes (at most the current size); the rest is wiped.
    void truncate(std::size_t size);

private:
    void release();

    unsigned char *m_data = nullptr;
    std::size_t m_size = 0;     // bytes in use
    std::size_t m_capacity = 0; // bytes allocated
};
