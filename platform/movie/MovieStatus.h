#pragma once

namespace movie
{

//! How an operation of the movie layer ended.
enum class Status
{
    Ok,
    //! The stream has no more data.
    EndOfStream,
    //! The file could not be read or is not a movie the layer can open.
    ReadError,
    //! The file holds something the layer does not take (an absurd size, a target layout
    //! that frames cannot be converted into).
    BadFormat,
    //! No decoder for the stream's codec.
    NoDecoder,
    NoMemory,
};

} // namespace movie
