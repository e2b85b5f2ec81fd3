// The WebAssembly module emscripten builds from binding.cpp (play-engine.js), as the page uses it.
export interface PlayModule {
  _rc_play(request: number): number;
  _malloc(size: number): number;
  _free(pointer: number): void;
  UTF8ToString(pointer: number): string;
  stringToUTF8(text: string, pointer: number, room: number): void;
  lengthBytesUTF8(text: string): number;
}
export default function PlayEngine(options?: object): Promise<PlayModule>;
