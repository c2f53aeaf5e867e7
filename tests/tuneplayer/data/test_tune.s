; A small tune for the player's tests and benchmarks, assembled whole (header
; and all) with xa65 (xa -o test_tune.sid test_tune.s).
; Three voices step through a 16-step pattern, one step every 8 frames, a lead
; with a pulse-width sweep through the filter, a sawtooth bass, and a third
; voice that alternates a noise drum with a ring-modulated triangle; the
; sample channel loops over the note table. Song 2 plays the lead as a
; sawtooth hard-synced to voice 3.

        .byt "PSID"
        .byt $00, $02           ; version 2
        .byt $00, $7C           ; data offset
        .byt $00, $00           ; load address in the data
        .byt >init, <init
        .byt >play, <play
        .byt $00, $02           ; two songs
        .byt $00, $01           ; start song 1
        .byt $00, $00, $00, $00 ; vertical-blank speed for every song
name    .asc "Corvinel Test Tune"
        .dsb name+32-*, 0
author  .asc "Corvinel"
        .dsb author+32-*, 0
rel     .asc "2026 Corvinel"
        .dsb rel+32-*, 0
        .byt $00, $00, $00, $00, $00, $00  ; flags, start page, page length, reserved
        .word $1000

        * = $1000
init    jmp start
play    jmp frame

start   and #$01
        sta song
        lda #$00
        sta tick
        sta step
        sta pw
        ldx #$18
clear   sta $D400,x
        dex
        bpl clear
        lda #$08
        sta pw+1
        sta $D403
        lda #$F1                ; resonance 15, voice 1 through the filter
        sta $D417
        lda #$1F                ; low-pass, volume 15
        sta $D418
        lda #$09                ; attack 0, decay 9
        sta $D405
        sta $D40C
        lda #$A4                ; sustain 10, release 4
        sta $D406
        sta $D40D
        lda #$00
        sta $D413
        lda #$F8
        sta $D414
        lda #<notes             ; sample channel over the note table, looped three times
        sta $D41E
        sta $D47E
        lda #>notes
        sta $D41F
        sta $D47F
        lda #<notesEnd
        sta $D43D
        lda #>notesEnd
        sta $D43E
        lda #$03
        sta $D43F
        lda #$00                ; period $0100
        sta $D45D
        lda #$01
        sta $D45E
        sta $D47D               ; high nibble first
        lda #$FF
        sta $D41D
        rts

frame   inc tick
        lda tick
        and #$07
        bne sweep
        ldx step
        lda lo,x
        sta $D400
        sta $D407
        lda hi,x
        sta $D401
        lsr                     ; bass an octave down
        sta $D408
        lda #$40                ; lead is a pulse, or a sawtooth synced to voice 3
        ldy song
        beq lead
        lda #$22
lead    sta $D404               ; gate off, then on, restarts the attack
        ora #$01
        sta $D404
        lda #$21
        sta $D40B
        txa
        and #$01
        bne ring
        lda #$20
        sta $D40F
        lda #$81                ; noise drum
        sta $D412
        bne next
ring    lda #$04
        sta $D40F
        lda #$14
        sta $D412
        lda #$15                ; triangle ringed by voice 2
        sta $D412
next    inx
        txa
        and #$0F
        sta step
sweep   clc
        lda pw
        adc #$10
        sta pw
        sta $D402
        lda pw+1
        adc #$00
        and #$0F
        sta pw+1
        sta $D403
        lda tick
        sta $D416               ; cutoff sweeps with the frame count
        rts

song    .byt 0
tick    .byt 0
step    .byt 0
pw      .byt 0, 0

notes
lo      .byt $25, $25, $B4, $25, $D8, $B4, $D8, $41, $25, $41, $D8, $B4, $1E, $B4, $D8, $25
hi      .byt $11, $11, $13, $11, $16, $13, $16, $1D, $11, $1D, $16, $13, $0F, $13, $16, $11
notesEnd
