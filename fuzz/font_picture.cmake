tesk_fuzz(NAME font_picture VARIANT game DEPENDS testsupport LIBS huntplay_platform tesk_renderer_pixels)
