GLYPHS = []
