tesk_fuzz(NAME picture_load VARIANT editor LIBS tesk_renderer_pixels)
